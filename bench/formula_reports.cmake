add_executable(bench_formula_reports ${CMAKE_CURRENT_LIST_DIR}/formula_reports_bench.cpp)
target_link_libraries(bench_formula_reports PRIVATE orvex_bench_support orvex_report_excel orvex_sheet orvex_demo_data
                      PkgConfig::XLSXWRITER benchmark::benchmark)
