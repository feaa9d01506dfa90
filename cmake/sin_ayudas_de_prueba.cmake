# cmake -DRAIZ=<the source tree> -P sin_ayudas_de_prueba.cmake
# The test helpers (shared/tests/: scripted dialogs, temporary folders, window and command-line
# fixtures) are for tests only: no source outside a "tests" folder may include them. Fails with
# the file and line of every such include.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE fuentes RELATIVE ${RAIZ} LIST_DIRECTORIES false
  ${RAIZ}/shared/*.h ${RAIZ}/shared/*.cpp
  ${RAIZ}/fantool/*.h ${RAIZ}/fantool/*.cpp
  ${RAIZ}/converter/*.h ${RAIZ}/converter/*.cpp)
set(produccion 0)
set(fallos "")
foreach(fuente IN LISTS fuentes)
  if(fuente MATCHES "(^|/)tests/")
    continue()
  endif()
  math(EXPR produccion "${produccion} + 1")
  file(STRINGS ${RAIZ}/${fuente} lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]shared/tests/")
  foreach(linea IN LISTS lineas)
    string(APPEND fallos "  ${fuente}: ${linea}\n")
  endforeach()
endforeach()
if(produccion EQUAL 0)
  message(FATAL_ERROR "No production sources found under ${RAIZ}")
endif()
if(fallos)
  message(FATAL_ERROR "Production code includes test helpers:\n${fallos}")
endif()
