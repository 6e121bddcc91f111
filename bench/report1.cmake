add_executable(bench_report1 ${CMAKE_CURRENT_LIST_DIR}/report1_bench.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/solution_reference.cpp)
target_link_libraries(bench_report1 PRIVATE orvex_bench_support orvex_report_excel orvex_sheet orvex_demo_data
                      PkgConfig::XLSXWRITER benchmark::benchmark)
