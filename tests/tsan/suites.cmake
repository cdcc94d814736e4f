# The race detector's suites: the tests that drive our code with threads of its own, each with its
# folder's fixtures, labelled "race". The other tests run on the GUI thread alone, where no race can be.
#   audiolib     every test: each one runs the engine's decoder, output and sync threads
#   playout      the engine's users: the audio layer and player slots, the channel's playback with its
#                next-entry opener (also on a share that hangs), the queue, line-in, effects on playing
#                streams (DSP callbacks), the CUE player, the threaded timer, the length read while decoding
#   platform     the owner of calls on a share and its batches of looks, the DDE server, the SNTP client,
#                messages posted from other threads, the file worker,
#                reaped workers
#   platform_gui the emergency key's grab, read on a thread of its own; the file dialog's looks on workers
#   library      the file search worker, the folder loader (through the folders window), the folders
#                window's roads on a share that hangs
set(race_playout AudioLayerTest CUEPlaybackTest ChannelLineInTest ChannelPlaybackTest ChannelQueueTest
                 ChannelStallTest EffectsChannelTest EffectsWindowTest HungShareTest LengthAgreementTest
                 NextEntryOpenerTest PlayerSlotTest ThreadedTimerTest)
set(race_platform DdeServerTest FileWorkerTest MessagesTest ReapedThreadTest ShareCallsTest ShareLooksTest SntpClientTest)
set(race_platform_gui FileDialogTest KeyboardHookTest)
set(race_library FileScanTest FoldersTest HungShareFoldersTest SearchFilesTest)

foreach(folder IN ITEMS audiolib playout platform platform_gui library)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(DEFINED race_${folder})
    list(FILTER sources EXCLUDE REGEX "Test\\.cpp$")
    foreach(test IN LISTS race_${folder})
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${test}.cpp)
    endforeach()
  endif()
  sz_add_tests(${folder}_race race SOURCES ${sources} LIBRARIES ${folder})
  list(APPEND suites ${folder}_race)
endforeach()
add_custom_target(race_suites DEPENDS ${suites})
