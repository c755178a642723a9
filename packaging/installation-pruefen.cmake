# Installs the components "paket" and "werkzeuge" into a scratch DESTDIR and checks that every file
# lands, unchanged, where the desktop, AppStream, shared-mime-info, the icon theme, udev, the window,
# man and bash look for it, and nothing else.
# Run by ctest with -D BAU ZIEL QUELLE APP_ID PREFIX DATEN UDEV HILFE APPSTREAMCLI BIN MAN HANDBUCH
# VERVOLLSTAENDIGUNG SZENE_HANDBUCH.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${ZIEL}")
# DESTDIR rather than --prefix: an absolute udev folder stays inside the scratch folder as well.
set(ENV{DESTDIR} "${ZIEL}")
foreach(komponente paket werkzeuge)
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BAU}" --component ${komponente}
    RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install --component ${komponente} failed (${status}):\n${ausgabe}")
  endif()
endforeach()

set(fehler "")
set(erwartet "")
# erwarte(INSTALLED SOURCE): INSTALLED is the absolute path on the target system, SOURCE relative to
# packaging/ or absolute.
function(erwarte installiert quelle)
  set(datei "${ZIEL}${installiert}")
  if(NOT EXISTS "${datei}")
    set(fehler "${fehler}\n  missing: ${installiert}" PARENT_SCOPE)
  else()
    file(SHA256 "${datei}" ist)
    cmake_path(ABSOLUTE_PATH quelle BASE_DIRECTORY "${QUELLE}" OUTPUT_VARIABLE quelle)
    file(SHA256 "${quelle}" soll)
    if(NOT ist STREQUAL soll)
      set(fehler "${fehler}\n  differs from ${quelle}: ${installiert}" PARENT_SCOPE)
    endif()
  endif()
  set(erwartet ${erwartet} "${datei}" PARENT_SCOPE)
endfunction()

set(ikonen "${DATEN}/icons/hicolor")
erwarte("${DATEN}/applications/${APP_ID}.desktop" "${APP_ID}.desktop")
erwarte("${DATEN}/metainfo/${APP_ID}.metainfo.xml" "${APP_ID}.metainfo.xml")
erwarte("${DATEN}/mime/packages/${APP_ID}.xml" "${APP_ID}.xml")
erwarte("${ikonen}/scalable/apps/${APP_ID}.svg" "icons/hicolor/scalable/apps/${APP_ID}.svg")
foreach(groesse 16 24 32 48 64 128 256)
  set(ordner "${groesse}x${groesse}/apps")
  erwarte("${ikonen}/${ordner}/${APP_ID}.png" "icons/hicolor/${ordner}/${APP_ID}.png")
  # The icon theme trusts the folder name; a picture of another size would be scaled or skipped.
  set(png "${QUELLE}/icons/hicolor/${ordner}/${APP_ID}.png")
  file(READ "${png}" kopf OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${kopf}" 0 8 breite)
  string(SUBSTRING "${kopf}" 8 8 hoehe)
  math(EXPR breite "0x${breite}")
  math(EXPR hoehe "0x${hoehe}")
  if(NOT breite EQUAL groesse OR NOT hoehe EQUAL groesse)
    set(fehler "${fehler}\n  ${ordner}/${APP_ID}.png is ${breite}x${hoehe}")
  endif()
endforeach()
erwarte("${HILFE}" "hilfe/kamerazugriff.html")
erwarte("${UDEV}/70-glimmwarte.rules" "70-glimmwarte.rules")

# The command-line companions, their manual pages and the completion as the build wrote them.
erwarte("${MAN}/man1/glimmwarte-roh.1" "${HANDBUCH}")
erwarte("${MAN}/man1/glimmwarte-szene.1" "${SZENE_HANDBUCH}")
erwarte("${DATEN}/bash-completion/completions/glimmwarte-roh" "${VERVOLLSTAENDIGUNG}")
foreach(programm glimmwarte-roh glimmwarte-szene)
  set(datei "${ZIEL}${BIN}/${programm}")
  list(APPEND erwartet "${datei}")
  execute_process(COMMAND "${datei}" --version RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe
    ERROR_VARIABLE ausgabe)
  if(NOT status EQUAL 0 OR NOT ausgabe MATCHES "^${programm} ")
    set(fehler "${fehler}\n  ${BIN}/${programm} --version (${status}): ${ausgabe}")
  endif()
endforeach()

file(GLOB_RECURSE vorhanden LIST_DIRECTORIES false "${ZIEL}/*")
list(REMOVE_ITEM vorhanden ${erwartet})
foreach(datei ${vorhanden})
  string(REPLACE "${ZIEL}" "" datei "${datei}")
  set(fehler "${fehler}\n  not expected: ${datei}")
endforeach()

# The launcher must name the installed icon, and the metadata the launcher.
file(STRINGS "${QUELLE}/${APP_ID}.desktop" icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=${APP_ID}")
  set(fehler "${fehler}\n  desktop file has '${icon}', the icons are named ${APP_ID}")
endif()
file(READ "${QUELLE}/${APP_ID}.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<id>${APP_ID}</id>")
  set(fehler "${fehler}\n  metainfo id is not ${APP_ID}")
endif()
# validate-tree finds the launchable's desktop file in the installed tree, or warns and fails.
execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${ZIEL}${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
if(NOT status EQUAL 0)
  set(fehler "${fehler}\n  appstreamcli validate-tree (${status}):\n${ausgabe}")
endif()

# The help page shows the rule as it ships.
file(READ "${QUELLE}/70-glimmwarte.rules" regel)
string(REGEX REPLACE "\n$" "" regel "${regel}")
string(REPLACE "&" "&amp;" regel "${regel}")
string(REPLACE "<" "&lt;" regel "${regel}")
string(REPLACE ">" "&gt;" regel "${regel}")
file(READ "${QUELLE}/hilfe/kamerazugriff.html" seite)
string(FIND "${seite}" "${regel}" stelle)
if(stelle EQUAL -1)
  set(fehler "${fehler}\n  hilfe/kamerazugriff.html does not quote 70-glimmwarte.rules as it is")
endif()

if(fehler)
  message(FATAL_ERROR "Packaging install into ${ZIEL}:${fehler}")
endif()
