# The Java bridge tests run against a real virtual machine; compile the Java classes they call.
# BridgeProbe goes on the class path, HiddenProbe into a jar only a custom class loader sees.
include(UseJava)
add_jar(qm_jni_probe
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/java/enginetest/BridgeProbe.java
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jni)
add_jar(qm_jni_hidden
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/java-hidden/enginetest/hidden/HiddenProbe.java
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jni)
get_target_property(QM_JNI_PROBE_JAR qm_jni_probe JAR_FILE)
get_target_property(QM_JNI_HIDDEN_JAR qm_jni_hidden JAR_FILE)
add_dependencies(test_jni qm_jni_probe qm_jni_hidden)
target_compile_definitions(test_jni PRIVATE
  QM_JNI_PROBE_JAR="${QM_JNI_PROBE_JAR}"
  QM_JNI_HIDDEN_JAR="${QM_JNI_HIDDEN_JAR}"
  QM_LIBRARY_FILE="$<TARGET_FILE:quillmere>")
