karvo_sources(karvo_cd
  cdio_log.h cdio_log.cpp
  cue_image.h cue_image.cpp
  cue_sheet.h cue_sheet.cpp
  cue_disc.h cue_disc.cpp
  image_drive.h image_drive.cpp
  cd_device.h cd_device.cpp
  physical_drive.h physical_drive.cpp
  drive_choice.h drive_choice.cpp
  disc_id.h disc_id.cpp
  cdio_cd_text.h cdio_cd_text.cpp)
