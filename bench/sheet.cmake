add_executable(bench_sheet ${CMAKE_CURRENT_SOURCE_DIR}/sheet_bench.cpp)
target_link_libraries(bench_sheet PRIVATE orvex_sheet orvex_ole PkgConfig::XLSXWRITER
                      benchmark::benchmark)
