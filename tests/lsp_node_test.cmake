# Runs the node test of the language server (editors/lsp-test) against PROGRAM: an editor's
# session through pipes with the protocol client library pinned by its package-lock.json.
# Prints "SKIPPED: reason" and succeeds when node or the installed packages are missing.
# SANITIZED (OFF by default) says that the program is built with sanitizers: its shadow memory
# takes more address space than any limit a test sets, and its speed is not the program's.
#   cmake -DNODE=... -DDIR=editors/lsp-test -DPROGRAM=scenario_builder -P lsp_node_test.cmake
if(NOT NODE OR NOT EXISTS "${NODE}")
  message("SKIPPED: node is not installed")
  return()
endif()
if(NOT EXISTS "${DIR}/node_modules/vscode-languageserver-protocol/package.json")
  message("SKIPPED: the test's packages are not installed; run 'npm ci' in ${DIR}")
  return()
endif()
set(sanitized 0)
if(SANITIZED)
  set(sanitized 1)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SB_PROGRAM=${PROGRAM} SB_SANITIZED=${sanitized} ${NODE} --test
  WORKING_DIRECTORY ${DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the node test of the language server failed (${status})")
endif()
