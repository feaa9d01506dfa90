# cmake -DFUENTE=<this folder> -DBINARIO=<a scratch folder> -DGENERADOR=<generator> -P prueba.cmake
# Configures the tiny project once per case: the clean one must configure, every other must fail
# with the chain of links that reaches Qt. One scratch folder for all, so the compiler is looked
# at only once.
cmake_minimum_required(VERSION 3.25)
set(casos
  "limpio|"
  "directo|nucleo -> Qt6::Core"
  "privado_a_traves_de_otra|nucleo -> ufunciones -> medio -> Qt6::Core"
  "propia|nucleo -> ufunciones_qtcore"
  "interfaz_y_alias|nucleo -> puente -> Ondrilo::qt"
  "desde_otra_carpeta|nucleo -> ufunciones_qt"
  "fichero_de_biblioteca|nucleo -> /usr/lib/x86_64-linux-gnu/libQt6Core.so.6"
  "herramienta|herramienta -> ufunciones_qtcore"
)
set(fallos "")
foreach(caso IN LISTS casos)
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 nombre)
  list(LENGTH partes n)
  set(cadena "")
  if(n GREATER 1)
    list(GET partes 1 cadena)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${FUENTE} -B ${BINARIO} -G ${GENERADOR} -DCASO=${nombre}
    RESULT_VARIABLE resultado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
  if(cadena STREQUAL "")
    if(NOT resultado EQUAL 0)
      string(APPEND fallos "${nombre}: the clean core did not configure:\n${errores}\n")
    endif()
  else()
    # CMake wraps long messages: compare with every run of blanks as one space.
    string(REGEX REPLACE "[ \n]+" " " plano "${errores}")
    string(REGEX MATCH "^[^ ]+" objetivo "${cadena}")
    string(FIND "${plano}" "${objetivo} must stay Qt-free, but links Qt: ${cadena} " encontrado)
    if(resultado EQUAL 0 OR encontrado EQUAL -1)
      string(APPEND fallos "${nombre}: expected a failure naming \"${cadena}\", got (${resultado}):\n${errores}\n")
    endif()
  endif()
endforeach()
if(fallos)
  message(FATAL_ERROR "${fallos}")
endif()
message(STATUS "every forbidden link was caught")
