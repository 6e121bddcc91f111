add_executable(bench_report13 ${CMAKE_CURRENT_LIST_DIR}/report13_bench.cpp)
target_link_libraries(bench_report13 PRIVATE orvex_bench_support orvex_report_excel orvex_sheet orvex_demo_data
                      PkgConfig::XLSXWRITER benchmark::benchmark)
