add_executable(bench_matrix_import ${CMAKE_CURRENT_LIST_DIR}/matrix_import_bench.cpp)
target_link_libraries(bench_matrix_import PRIVATE orvex_report_excel orvex_sheet orvex_demo_data
                      orvex_tables PkgConfig::SQLITE3 benchmark::benchmark)
