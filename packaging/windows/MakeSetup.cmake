# Makes the setup and its winget manifests (cmake -P, from packaging/CMakeLists.txt): lays out
# the program's files as the zip holds them, less the zip's own Fragdeck.ini, which would make an
# installed copy keep its settings in the program's folder, then runs makensis on them and fills
# the setup's SHA-256 into the manifests.
foreach(variable BUILD_DIR FILES SETUP MAKENSIS SCRIPT ICON WINGET_SOURCE WINGET PROJECT_VERSION
                 FRAGDECK_RELEASE_DATE FRAGDECK_HOMEPAGE FRAGDECK_DOWNLOADS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "MakeSetup.cmake needs ${variable}")
    endif()
endforeach()

file(REMOVE_RECURSE ${FILES})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${FILES}
                        --component Unspecified --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION} -DFILES=${FILES}
                        -DOUTFILE=${SETUP} -DICON=${ICON} ${SCRIPT}
                COMMAND_ERROR_IS_FATAL ANY)

file(SHA256 ${SETUP} SETUP_SHA256)
string(TOUPPER ${SETUP_SHA256} SETUP_SHA256)
file(REMOVE_RECURSE ${WINGET})
file(GLOB templates ${WINGET_SOURCE}/*.yaml.in)
foreach(template ${templates})
    get_filename_component(name ${template} NAME)
    string(REGEX REPLACE "\\.in$" "" name ${name})
    configure_file(${template} ${WINGET}/${name} @ONLY)
endforeach()
