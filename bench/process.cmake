# Shared set-up of the report benchmarks: data folders, the bench server, child runs.
add_library(orvex_bench_support STATIC ${CMAKE_CURRENT_LIST_DIR}/bench_support.cpp)
target_link_libraries(orvex_bench_support PUBLIC orvex_sheet orvex_ole orvex_demo_data)

# The built orvex01 run whole, beside reference writers of the same files.
add_executable(bench_process ${CMAKE_CURRENT_LIST_DIR}/process_bench.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/cell_list.cpp)
target_link_libraries(bench_process PRIVATE orvex_bench_support orvex_report_data orvex_tables
                      PkgConfig::XLSXWRITER PkgConfig::LIBZIP PkgConfig::PUGIXML
                      benchmark::benchmark)
target_compile_definitions(bench_process PRIVATE ORVEX01_PATH="$<TARGET_FILE:orvex01>")
add_dependencies(bench_process orvex01)
