# Makes the launcher's Java runtime: the JDK's own, cut down by jlink to the one module the
# launcher and tools.LocalInfo use (java.base), with its class-data archive dumped afresh for
# it. A runtime of one module starts its module system in a fraction of the time the JDK's
# seventy modules take.
# cmake -DJLINK=jlink -DRUNTIME=dir -P make_runtime.cmake
file(REMOVE_RECURSE ${RUNTIME})
execute_process(
  COMMAND ${JLINK} --add-modules java.base --output ${RUNTIME} --strip-debug --no-header-files --no-man-pages
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "jlink could not make the launcher's runtime (status ${status}):\n${output}")
endif()
# The virtual machine's code is the JDK's own file, linked rather than copied where both lie on
# one file system: the two share their pages in memory, and a copy just written would sit in
# the page cache in pages of 2 MB, each mapped whole into the game's memory by the first byte
# the virtual machine runs of it.
get_filename_component(jdk ${JLINK} REALPATH)
get_filename_component(jdk ${jdk} DIRECTORY)
get_filename_component(jdk ${jdk} DIRECTORY)
if(EXISTS ${jdk}/lib/server/libjvm.so)
  file(REMOVE ${RUNTIME}/lib/server/libjvm.so)
  file(CREATE_LINK ${jdk}/lib/server/libjvm.so ${RUNTIME}/lib/server/libjvm.so COPY_ON_ERROR)
endif()
execute_process(COMMAND ${RUNTIME}/bin/java -Xshare:dump
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${RUNTIME}/lib/server/classes.jsa)
  message(FATAL_ERROR "the launcher's runtime could not dump its class-data archive (status ${status}):\n${output}")
endif()
