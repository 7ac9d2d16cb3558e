# karvo-ctl: drives the running player over the session bus. QtCore and QtDBus only.
add_executable(karvo-ctl ${CMAKE_CURRENT_LIST_DIR}/karvo_ctl.cpp)
target_include_directories(karvo-ctl PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(karvo-ctl PRIVATE Qt6::Core Qt6::DBus)
