include(CMakeFindDependencyMacro)

find_dependency(Qt5 5.15 COMPONENTS Core Gui Widgets Network)
find_dependency(Threads)
find_dependency(SQLite3)
find_dependency(pugixml)
find_dependency(jsoncpp)

include(${CMAKE_CURRENT_LIST_DIR}/AmbrelTargets.cmake)
