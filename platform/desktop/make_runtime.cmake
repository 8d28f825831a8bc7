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
execute_process(COMMAND ${RUNTIME}/bin/java -Xshare:dump
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${RUNTIME}/lib/server/classes.jsa)
  message(FATAL_ERROR "the launcher's runtime could not dump its class-data archive (status ${status}):\n${output}")
endif()
