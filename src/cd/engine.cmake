# The playback engine, its sinks, volume devices and the synthetic disc.
karvo_sources(karvo_cd
  cd_driver.cpp
  engine.h engine.cpp
  ring_buffer.h frame_map.h
  deemphasis.h deemphasis.cpp
  scratches.h scratches.cpp
  clock_pacer.h clock_pacer.cpp
  null_sink.h null_sink.cpp
  recording_sink.h recording_sink.cpp
  audio_file.h audio_file.cpp
  file_sink.h file_sink.cpp
  track_extract.h track_extract.cpp
  alsa_sink.h alsa_sink.cpp
  pulse_sink.h pulse_sink.cpp
  sound_output.h sound_output.cpp
  volume.h volume.cpp
  synthetic_disc.h synthetic_disc.cpp)
