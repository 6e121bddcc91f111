add_executable(bench_files ${CMAKE_CURRENT_LIST_DIR}/files_bench.cpp)
target_link_libraries(bench_files PRIVATE orvex_files PkgConfig::SQLITE3 benchmark::benchmark)
