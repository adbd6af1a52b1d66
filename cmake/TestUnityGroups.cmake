# Unity groups of the test programs (README: build time). Each group of a test program's sources is
# compiled as one translation unit, so GoogleTest and the tested headers are parsed and instantiated
# once per group instead of once per file. Within a group no file mentions a name that another file
# of the group defines at file or namespace scope (helpers in anonymous namespaces, statics, types,
# aliases, macros), so no call can bind to another file's helper; files with a using-directive or an
# operator at namespace scope, and files that would share a name, are compiled on their own. A source
# that is in no group is compiled on its own, so new test files need nothing here. Paths in a group are
# separated by colons. Written by scripts/unity-groups from a configured build folder; run it again
# after renaming or adding helpers (the command is at the end of this file).
# inkcalli_engine_test: 44 sources, 8 groups, 7 compiled on their own
set(UNITY_GROUPS_inkcalli_engine_test
  "calligraphy/tests/engine_block_test.cpp:calligraphy/tests/mem_pool_test.cpp:calligraphy/tests/random_test.cpp:calligraphy/tests/point_utils_test.cpp:calligraphy/tests/bezier_curve_test.cpp:calligraphy/tests/bezier_lines_test.cpp:calligraphy/tests/bezier_fit_test.cpp:calligraphy/tests/style_database_test.cpp"
  "calligraphy/tests/contour_sampling_test.cpp:calligraphy/tests/primary_contour_test.cpp:calligraphy/tests/segment_joints_test.cpp:calligraphy/tests/outline_structure_test.cpp:calligraphy/tests/calculator_fuzz_test.cpp:calligraphy/tests/style_families_test.cpp:calligraphy/tests/pen_simulation_test.cpp:calligraphy/tests/trajectory_test.cpp"
  "calligraphy/tests/matrix_test.cpp:calligraphy/tests/contour_dispatch_test.cpp:calligraphy/tests/cursive_calculators_test.cpp:calligraphy/tests/beautify_test.cpp:calligraphy/tests/brush_styles_beautify_test.cpp:calligraphy/tests/style_table_test.cpp:calligraphy/tests/outline_driver.cpp:calligraphy/tests/handwriting_test.cpp"
  "calligraphy/tests/preprocess_test.cpp:calligraphy/tests/segment_effects_test.cpp:calligraphy/tests/curve_fit_test.cpp"
  "calligraphy/tests/stroke_cleanup_test.cpp:calligraphy/tests/contour_editing_test.cpp:calligraphy/tests/korean_styles_beautify_test.cpp"
  "calligraphy/tests/style_transforms_test.cpp:calligraphy/tests/lanvo_calculators_test.cpp"
  "calligraphy/tests/caoshu_test.cpp:calligraphy/tests/lishu_calculators_test.cpp"
  "calligraphy/tests/outer_outline_test.cpp:calligraphy/tests/print_calculators_test.cpp:calligraphy/tests/canvas_manager_test.cpp"
)
# inkshape_analyzers_test: 31 sources, 6 groups, 8 compiled on their own
set(UNITY_GROUPS_inkshape_analyzers_test
  "shape/analyzers/tests/analyzer_base_test.cpp:shape/analyzers/tests/arrow_analyzers_test.cpp:shape/analyzers/tests/arrow_geometry_test.cpp:shape/analyzers/tests/arrows_recognize_test.cpp:shape/analyzers/tests/cardioid_analyzer_test.cpp:shape/analyzers/tests/complex_figure_pass_test.cpp:shape/analyzers/tests/outline_constructions_test.cpp:shape/analyzers/tests/sshape_framework_test.cpp"
  "shape/analyzers/tests/arrow_lines_test.cpp:shape/analyzers/tests/chord_analyzer_test.cpp:shape/analyzers/tests/cube_fit_test.cpp:shape/analyzers/tests/moon_analyzer_test.cpp:shape/analyzers/tests/pie_analyzer_test.cpp"
  "shape/analyzers/tests/callout_analyzers_test.cpp:shape/analyzers/tests/composite_arrows_analyzer_test.cpp:shape/analyzers/tests/vertex_adjustment_test.cpp"
  "shape/analyzers/tests/complex_figures_recognize_test.cpp:shape/analyzers/tests/ellipse_analyzer_test.cpp:shape/analyzers/tests/shape_area_test.cpp"
  "shape/analyzers/tests/curved_shapes_table_test.cpp:shape/analyzers/tests/polygon_analyzers_test.cpp"
  "shape/analyzers/tests/polygon_analyzer_test.cpp:shape/analyzers/tests/wave_analyzer_test.cpp"
)
# inkshape_geometry_test: 21 sources, 3 groups, 7 compiled on their own
set(UNITY_GROUPS_inkshape_geometry_test
  "shape/geometry/tests/arcs_test.cpp:shape/geometry/tests/bezier_test.cpp:shape/geometry/tests/multi_stroke_properties_test.cpp:shape/geometry/tests/nonfinite_input_test.cpp:shape/geometry/tests/recognition_context_test.cpp:shape/geometry/tests/shape_parts_test.cpp:shape/geometry/tests/shape_type_test.cpp"
  "shape/geometry/tests/base_types_test.cpp:shape/geometry/tests/property_classes_test.cpp:shape/geometry/tests/stroke_segmentation_test.cpp"
  "shape/geometry/tests/conic_records_test.cpp:shape/geometry/tests/primitives_test.cpp:shape/geometry/tests/stroke_preparation_test.cpp:shape/geometry/tests/shape_info_test.cpp"
)
# inkshape_beautifier_test: 17 sources, 4 groups, 6 compiled on their own
set(UNITY_GROUPS_inkshape_beautifier_test
  "shape/beautifier/tests/aligning_test.cpp:shape/beautifier/tests/axis_adjusting_test.cpp:shape/beautifier/tests/connector_path_test.cpp"
  "shape/beautifier/tests/arrowhead_analysis_test.cpp:shape/beautifier/tests/circumscribing_fits_test.cpp:shape/beautifier/tests/standardize_test.cpp"
  "shape/beautifier/tests/beautify_drawing_test.cpp:shape/beautifier/tests/link_segments_test.cpp"
  "shape/beautifier/tests/connector_info_test.cpp:shape/beautifier/tests/recognizers_fuzz_test.cpp:shape/beautifier/tests/separate_arrowheads_test.cpp"
)
# inkcalli_contour_test: 17 sources, 2 groups, 9 compiled on their own
set(UNITY_GROUPS_inkcalli_contour_test
  "calligraphy/tests/contour_geometry_test.cpp:calligraphy/tests/contour_width_test.cpp:calligraphy/tests/contour_intersection_test.cpp:calligraphy/tests/contour_bspline_test.cpp:calligraphy/tests/contour_style_test.cpp:calligraphy/tests/contour_scratch_heap_test.cpp"
  "calligraphy/tests/contour_resampling_test.cpp:calligraphy/tests/contour_long_strokes_test.cpp"
)
# inkshape_recognition_test: 10 sources, 1 groups, 6 compiled on their own
set(UNITY_GROUPS_inkshape_recognition_test
  "shape/recognition/tests/analysis_units_test.cpp:shape/recognition/tests/clusterizer_test.cpp:shape/recognition/tests/joined_shapes_test.cpp:shape/recognition/tests/recognition_golden_test.cpp"
)
# telbridged_tests: 6 sources, 1 groups, 4 compiled on their own
set(UNITY_GROUPS_telbridged_tests
  "imsbridge/daemon/tests/call_control_process_test.cpp:imsbridge/daemon/tests/connection_process_test.cpp"
)
# telbridged_unit_tests: 8 sources, 1 groups, 2 compiled on their own
set(UNITY_GROUPS_telbridged_unit_tests
  "imsbridge/daemon/tests/event_loop_test.cpp:imsbridge/daemon/tests/handlers_test.cpp:imsbridge/daemon/tests/ims_log_test.cpp:imsbridge/daemon/tests/notify_builders_test.cpp:imsbridge/daemon/tests/startup_test.cpp:imsbridge/daemon/tests/tables_test.cpp"
)
# spatialvoice_tests: 15 sources, 3 groups, 3 compiled on their own
set(UNITY_GROUPS_spatialvoice_tests
  "spatialvoice/tests/sv_test_util.cpp:spatialvoice/tests/render_reference.cpp:spatialvoice/tests/mixer_test.cpp:spatialvoice/tests/audio_host.cpp"
  "spatialvoice/tests/transform_test.cpp:spatialvoice/tests/simd_test.cpp:spatialvoice/tests/kernels_test.cpp:spatialvoice/tests/highrate_test.cpp:spatialvoice/tests/src_test.cpp:spatialvoice/tests/wavrun_test.cpp"
  "spatialvoice/tests/limiter_test.cpp:spatialvoice/tests/conv_test.cpp"
)
# math_analysis_test: 17 sources, 3 groups, 4 compiled on their own
set(UNITY_GROUPS_math_analysis_test
  "math/analysis/tests/hmc_relation_model_test.cpp:math/analysis/tests/hmc_relations_test.cpp:math/analysis/tests/hmc_links_test.cpp:math/analysis/tests/hmc_latex_reader_test.cpp:math/analysis/tests/hmc_tree_builder_test.cpp:math/analysis/tests/hmc_grammar_test.cpp:math/analysis/tests/hmc_analysis_test.cpp:math/analysis/tests/hmc_bar_repair_test.cpp"
  "math/analysis/tests/hmc_latex_writer_test.cpp:math/analysis/tests/hmc_bracket_repair_test.cpp:math/analysis/tests/hmc_point_repair_test.cpp"
  "math/analysis/tests/hmc_language_model_test.cpp:math/analysis/tests/hmc_comma_repair_test.cpp"
)
# math_core_test: 15 sources, 1 groups, 11 compiled on their own
set(UNITY_GROUPS_math_core_test
  "math/core/tests/hmc_symbol_codes_test.cpp:math/core/tests/hmc_engine_test.cpp:math/core/tests/hmc_segment_test.cpp:math/core/tests/hmc_fusion_test.cpp"
)
# math_interface_test: 3 sources, 1 groups, 0 compiled on their own
set(UNITY_GROUPS_math_interface_test
  "math/interface/tests/hmc_interface_test.cpp:math/interface/tests/hmc_container_writer_test.cpp:math/interface/tests/hmc_output_order_test.cpp"
)
# ink_test: 10 sources, 1 groups, 3 compiled on their own
set(UNITY_GROUPS_ink_test
  "tools/ink/tests/font_readers_test.cpp:tools/ink/tests/synthesizer_test.cpp:tools/ink/tests/glyph_cleaning_test.cpp:tools/ink/tests/glyph_library_test.cpp:tools/ink/tests/canvas_test.cpp:tools/ink/tests/formula_ink_test.cpp:tools/ink/tests/writer_test.cpp"
)
# symbol_hwr_test: 7 sources, 2 groups, 3 compiled on their own
set(UNITY_GROUPS_symbol_hwr_test
  "symbol/tests/last_error_test.cpp:symbol/tests/scr_interface_test.cpp"
  "symbol/tests/hwr_math_test.cpp:symbol/tests/global_preproc_test.cpp"
)
# inkdoc_snet_test: 7 sources, 3 groups, 1 compiled on their own
set(UNITY_GROUPS_inkdoc_snet_test
  "document/tests/vector_matrix_test.cpp:document/tests/vector_function_test.cpp"
  "document/tests/gru_test.cpp:document/tests/network_reference_test.cpp"
  "document/tests/layers_test.cpp:document/tests/sbf_reader_test.cpp"
)
# rootlauncher_test: 7 sources, 1 groups, 4 compiled on their own
set(UNITY_GROUPS_rootlauncher_test
  "rootlauncher/tests/container_test.cpp:rootlauncher/tests/kernel_sandbox.cpp:rootlauncher/tests/launcher_process_test.cpp"
)
# charengine_test: 6 sources, 1 groups, 2 compiled on their own
set(UNITY_GROUPS_charengine_test
  "engines/charengine/tests/mhw_features_test.cpp:engines/charengine/tests/mhw_math_test.cpp:engines/charengine/tests/mhw_engine_test.cpp:engines/charengine/tests/mhw_recognition_test.cpp"
)
# lensassist_test: 6 sources, 2 groups, 1 compiled on their own
set(UNITY_GROUPS_lensassist_test
  "lensassist/tests/frame_params_test.cpp:lensassist/tests/threshold_grid_test.cpp:lensassist/tests/nv21_to_rgb_test.cpp"
  "lensassist/tests/vector_kernels_test.cpp:lensassist/tests/gles_renderer_test.cpp"
)
# hwaddrinit_test: 4 sources, 1 groups, 1 compiled on their own
set(UNITY_GROUPS_hwaddrinit_test
  "hwaddrinit/tests/mac_text_test.cpp:hwaddrinit/tests/random_mac_test.cpp:hwaddrinit/tests/private_root.cpp"
)
# penbrush_framework_test: 3 sources, 1 groups, 0 compiled on their own
set(UNITY_GROUPS_penbrush_framework_test
  "penbrush/framework/tests/render_msg_test.cpp:penbrush/framework/tests/gl_lifecycle_test.cpp:penbrush/framework/tests/stamp_reach_test.cpp"
)
# penbrush_oilbrush2_test: 3 sources, 1 groups, 0 compiled on their own
set(UNITY_GROUPS_penbrush_oilbrush2_test
  "penbrush/oilbrush2/tests/curve_math_test.cpp:penbrush/oilbrush2/tests/geometry_test.cpp:penbrush/oilbrush2/tests/pen_test.cpp"
)
# penbrush_brushpen_test: 3 sources, 1 groups, 0 compiled on their own
set(UNITY_GROUPS_penbrush_brushpen_test
  "penbrush/brushpen/tests/brushpen_gl_test.cpp:penbrush/brushpen/tests/brushpen_pen_test.cpp:penbrush/brushpen/tests/zq_path_test.cpp"
)
# penbrush_eraser_test: 3 sources, 1 groups, 1 compiled on their own
set(UNITY_GROUPS_penbrush_eraser_test
  "penbrush/eraser/tests/skia_test.cpp:penbrush/eraser/tests/eraser_gl_test.cpp"
)
# penbrush_crayon_test: 2 sources, 1 groups, 0 compiled on their own
set(UNITY_GROUPS_penbrush_crayon_test
  "penbrush/crayon/tests/crayon_gl_test.cpp:penbrush/crayon/tests/crayon_pen_test.cpp"
)
# scripts/unity-groups <build folder> inkcalli_engine_test inkshape_analyzers_test inkshape_geometry_test inkshape_beautifier_test inkcalli_contour_test inkshape_recognition_test telbridged_tests telbridged_unit_tests spatialvoice_tests math_analysis_test math_core_test math_interface_test ink_test symbol_hwr_test inkdoc_snet_test rootlauncher_test charengine_test lensassist_test hwaddrinit_test penbrush_framework_test penbrush_oilbrush2_test penbrush_brushpen_test penbrush_eraser_test penbrush_crayon_test
