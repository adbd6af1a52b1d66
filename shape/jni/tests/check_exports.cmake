# Fails unless the shared library LIB (read with nm NM) defines exactly the natives of TABLE, each under
# the version node LIBINKSHAPE_1.0, and nothing else.
execute_process(COMMAND ${NM} -D --defined-only ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()

set(prefix Java_com_velmora_android_sdk_handwriting_shape_impl_tools_RecognitionEngineJNI_)
file(STRINGS ${TABLE} rows REGEX "^[a-z]")
set(expected)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^[a-z]+ ([A-Za-z0-9_]+)\\(.*$" "\\1" name "${row}")
  # The JNI short name writes each underscore of the Java name as "_1".
  string(REPLACE "_" "_1" mangled "${name}")
  list(APPEND expected "${prefix}${mangled}@@LIBINKSHAPE_1.0")
endforeach()

set(exported)
string(REGEX MATCHALL "[^\n]+" lines "${out}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" symbol "${line}")
  # The version node itself appears as an absolute symbol.
  if(NOT symbol STREQUAL "LIBINKSHAPE_1.0")
    list(APPEND exported ${symbol})
  endif()
endforeach()

set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  message(FATAL_ERROR "exports of ${LIB} differ from the table\n  missing: ${missing}\n  extra: ${extra}")
endif()
list(LENGTH expected count)
message(STATUS "${count} natives exported under LIBINKSHAPE_1.0")
