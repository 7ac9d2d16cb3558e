# The subsystems of the model, innermost first, and the subsystems each one
# may use. This is the one place the allowed edges are written: each
# subsystem's library links along them, and tests/rings/include_edges.cmake
# refuses an include between the folders of src/ that is not listed here.
set(KARVO_SUBSYSTEMS platform net cd device skip database lyrics program controls player)
set(KARVO_USES_platform "")
set(KARVO_USES_net platform)
set(KARVO_USES_cd platform)
set(KARVO_USES_device cd platform)
set(KARVO_USES_skip platform)
set(KARVO_USES_database skip device cd net platform)
set(KARVO_USES_lyrics controls database skip device cd net platform)
set(KARVO_USES_program database device cd platform)
set(KARVO_USES_controls database device cd platform)
set(KARVO_USES_player lyrics program controls database skip device cd net platform)
# Outside the model: src/<subsystem>/ui/ and src/resources/ may use every
# subsystem, their own ui folder, platform/ui and resources; the programs in
# src/app/ use everything.
