# Makes the class archive of the launcher, one archive of every class its start loads: the
# runtime's and the launcher's own. First the launcher runs, with the start script's virtual
# machine flags, on an empty data directory and without the game library on its library path,
# so that it loads every class of its start up to the library and then stops (saying that the
# library is missing, which is expected here), and the virtual machine writes the list of the
# classes it loaded. Then the archive is dumped from that list, with the same flags.
#
# One archive of the few hundred classes the start needs is mapped and checked in less time
# than the runtime's own archive of some thirteen hundred with a second archive on top of it,
# and a quarter of the size.
# cmake -DJAVA=java -DJAR=quillmere-desktop.jar -DARCHIVE=quillmere.jsa -DRESOURCES=dir
#       -DSCRATCH=dir -P make_class_archive.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/no-library)
# The data directory is there already, as it is at every start but a player's first.
file(MAKE_DIRECTORY ${SCRATCH}/data)
file(REMOVE ${ARCHIVE})
# The start script's flags, those the archive must be made and used with alike.
set(flags -XX:+UnlockDiagnosticVMOptions -XX:ArchiveRelocationMode=0 -Xss8m -Xms8m -Xmx64m
          -XX:+UseSerialGC -Xint -XX:-UsePerfData -XX:+DisableAttachMechanism)
set(list ${SCRATCH}/classes.txt)
execute_process(
  COMMAND ${JAVA} ${flags} -Xshare:auto -XX:DumpLoadedClassList=${list}
          -Djava.library.path=${SCRATCH}/no-library
          -cp ${JAR} quillmere.Launcher --data ${SCRATCH}/data --resources ${RESOURCES}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
file(STRINGS ${list} launcher REGEX "^quillmere/Launcher")
if(NOT launcher)
  message(FATAL_ERROR "the launcher's classes were not listed (status ${status}):\n${output}")
endif()
execute_process(
  COMMAND ${JAVA} ${flags} -Xshare:dump -XX:SharedClassListFile=${list} -XX:SharedArchiveFile=${ARCHIVE}
          -cp ${JAR}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${ARCHIVE})
  message(FATAL_ERROR "no class archive was written (status ${status}):\n${output}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
