# Installation and the Debian package: the two programs, their command-line tools, desktop entries,
# icons, file types and manual pages. "cmake --install build" and
# "cmake --build build --target package" (build/ondrilo_<version>_<arch>.deb) install the same files.
include(GNUInstallDirs)

set(paquete_dir ${PROJECT_SOURCE_DIR}/paquete)

install(TARGETS vistrel-cli tabulor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(ONDRILO_GUI)
  install(TARGETS vistrel tabulor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${paquete_dir}/vistrel.desktop ${paquete_dir}/tabulor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${paquete_dir}/iconos/vistrel.svg ${paquete_dir}/iconos/tabulor.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${paquete_dir}/vistrel-tabulor.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
endif()

# Manual pages: the version filled in, compressed as Debian keeps them.
set(paginas_man)
foreach(herramienta vistrel-cli tabulor-cli)
  set(pagina ${CMAKE_BINARY_DIR}/man/${herramienta}.1)
  configure_file(${paquete_dir}/man/${herramienta}.1.in ${pagina} @ONLY)
  add_custom_command(OUTPUT ${pagina}.gz
                     COMMAND gzip -9 -n -c ${pagina} > ${pagina}.gz
                     DEPENDS ${pagina}
                     COMMENT "Compressing ${herramienta}.1")
  list(APPEND paginas_man ${pagina}.gz)
endforeach()
add_custom_target(paginas_man ALL DEPENDS ${paginas_man})
install(FILES ${paginas_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package. Depends comes from the binaries (dpkg-shlibdeps), plus Qt's platform plugins, which
# the windows load at run time and no binary links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondrilo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Equipo Ondrilo <ondrilo@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(dependencias)
if(ONDRILO_GUI)
  list(APPEND dependencias qt6-qpa-plugins)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
# libxlsxwriter is loaded by name when a workbook is written (converter/consulta), so no binary
# links it and dpkg-shlibdeps cannot see it: the package that holds it is named here.
get_filename_component(xlsx_real ${XLSXWRITER_FICHERO} REALPATH)
execute_process(COMMAND dpkg-query -S ${xlsx_real} OUTPUT_VARIABLE xlsx_paquete ERROR_QUIET)
if(xlsx_paquete MATCHES "^([^:, ]+)")
  list(APPEND dependencias ${CMAKE_MATCH_1})
endif()
list(JOIN dependencias ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The summary is the package's one-line description; the text below it its long description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ficheros FAN y listados de nóminas / payroll FAN files and listings")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vistrel (ventana «Ondrilo») trabaja con ficheros FAN de liquidación de cuotas
a la Seguridad Social: analiza segmentos DAT duplicados, nivela trabajadores,
lista periodos múltiples, divide liquidaciones de atrasos por semestre y
comprueba los totales. Tabulor convierte listados impresos de anchura fija en
una tabla, permite consultarla con SQL y la exporta como hoja de cálculo SYLK.
Incluye vistrel-cli y tabulor-cli para usarlos sin ventana.

Vistrel (its window is titled Ondrilo) works on FAN contribution liquidation
files for the Spanish Social Security: it finds duplicated DAT segments,
levels workers, lists multiple periods, splits arrears liquidations by
half-year and checks the totals. Tabulor turns fixed-width printed listings into a
table, runs SQL over it and exports it as a SYLK spreadsheet. vistrel-cli and
tabulor-cli run them without a window.")
include(CPack)

# What the package installs is checked with the tests: the icons against the windows' own, the
# desktop entries with desktop-file-validate, the manual pages with man's warnings on.
if(ONDRILO_GUI)
  ondrilo_gtest(iconos_paquete_test SOURCES ${paquete_dir}/tests/iconos_test.cpp
                LIBRARIES vistrel_gui tabulor_gui)
  target_compile_definitions(iconos_paquete_test PRIVATE ONDRILO_ICONOS="${paquete_dir}/iconos/")
  add_test(NAME entradas_escritorio
           COMMAND desktop-file-validate ${paquete_dir}/vistrel.desktop ${paquete_dir}/tabulor.desktop)
  # desktop-file-validate reports some faults as hints and exits 0: any output fails the test.
  set_tests_properties(entradas_escritorio PROPERTIES FAIL_REGULAR_EXPRESSION ".")
endif()
foreach(herramienta vistrel-cli tabulor-cli)
  add_test(NAME man_${herramienta}
           COMMAND sh -c "MANWIDTH=100 man --warnings -E UTF-8 -l \"$1\" 2>&1 >/dev/null" sh
                   ${CMAKE_BINARY_DIR}/man/${herramienta}.1)
  set_tests_properties(man_${herramienta} PROPERTIES FAIL_REGULAR_EXPRESSION "." ENVIRONMENT "LC_ALL=C.UTF-8")
endforeach()
