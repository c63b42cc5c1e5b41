# Mirrors the demo data tree into the runtime folder: a file is copied only when it is new or differs, and
# a file of the mirrored folders that the data no longer has (one moved into the pack, say) is removed.
# Unchanged files are left alone, so a build does not pull the data from under a program that is running.
# Usage: cmake -DSOURCE=<data folder> -DDESTINATION=<runtime folder> -P MirrorData.cmake
if(NOT SOURCE OR NOT DESTINATION)
    message(FATAL_ERROR "MirrorData.cmake needs SOURCE and DESTINATION")
endif()

file(GLOB_RECURSE wanted RELATIVE "${SOURCE}" LIST_DIRECTORIES false "${SOURCE}/*")
foreach(relative IN LISTS wanted)
    get_filename_component(folder "${DESTINATION}/${relative}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${SOURCE}/${relative}" "${DESTINATION}/${relative}" ONLY_IF_DIFFERENT)
endforeach()

# Only the folders the data tree itself has are mirrored: the runtime folder also holds the program.
file(GLOB tops RELATIVE "${SOURCE}" LIST_DIRECTORIES true "${SOURCE}/*")
foreach(top IN LISTS tops)
    if(NOT IS_DIRECTORY "${SOURCE}/${top}")
        continue()
    endif()
    file(GLOB_RECURSE present RELATIVE "${DESTINATION}" LIST_DIRECTORIES false "${DESTINATION}/${top}/*")
    foreach(relative IN LISTS present)
        if(NOT EXISTS "${SOURCE}/${relative}")
            file(REMOVE "${DESTINATION}/${relative}")
        endif()
    endforeach()
endforeach()
