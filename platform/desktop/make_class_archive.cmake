# Records the class archive of the launcher: runs it, with the start script's virtual machine
# flags, on an empty data directory and without the game library on its library path, so that it
# loads every class of its start up to the library and then stops (saying that the library is
# missing, which is expected here). The virtual machine writes the classes it loaded to ARCHIVE
# on its way out.
# cmake -DJAVA=java -DJAR=quillmere-desktop.jar -DARCHIVE=quillmere.jsa -DRESOURCES=dir
#       -DSCRATCH=dir -P make_class_archive.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/no-library)
# The data directory is there already, as it is at every start but a player's first.
file(MAKE_DIRECTORY ${SCRATCH}/data)
file(REMOVE ${ARCHIVE})
execute_process(
  COMMAND ${JAVA} -XX:+UnlockDiagnosticVMOptions -XX:ArchiveRelocationMode=0 -Xss8m -Xms8m -Xmx64m
          -XX:+UseSerialGC -Xint -Xshare:auto -XX:-UsePerfData -XX:+DisableAttachMechanism
          -XX:ArchiveClassesAtExit=${ARCHIVE} -Djava.library.path=${SCRATCH}/no-library
          -cp ${JAR} quillmere.Launcher --data ${SCRATCH}/data --resources ${RESOURCES}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT EXISTS ${ARCHIVE})
  message(FATAL_ERROR "no class archive was written (status ${status}):\n${output}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
