# How a full build is made faster without changing what it builds or tests. The switches are off in
# CMake's defaults (a build file by file rebuilds least after an edit and keeps each file compiling on
# its own includes); tools/run.sh and tools/test.sh, and so CI, turn the first two on.
#
#   DEKOR_UNITY_BUILD  every library, program, test and helper of the tree is compiled as unity
#                      sources (DEKOR_UNITY_BATCH_SIZE files each).
#   DEKOR_PCH          the Qt, standard and GoogleTest headers are precompiled once per kind of
#                      target (QtCore only or Qt Widgets, with or without GoogleTest) and reused by
#                      every target of that kind. A CORE library only ever gets the QtCore set.
#   DEKOR_LINKER       the linker, e.g. lld.
#
# Sources whose file-local names (anonymous namespaces, static functions) would clash in one unity
# source are kept apart, each compiled on its own:
#   - found by configuring: every name a source defines at the top level (a constant or array, a
#     type, a function, an alias, on an unindented line) is looked for in the other sources of its
#     target, and a source that repeats a name already taken by an earlier one is kept apart (the
#     look-up is by name only, so an overload defined in two files also keeps one apart);
#   - named by hand, in the CMakeLists.txt that lists the source, for a clash the look-up misses:
#       dekor_unity_apart(file.cpp ...)
#     which does nothing outside a unity build.
# The switches reach every target added under the source tree, so new folders and files need
# nothing: dekor_speed_up_build() runs once, at the end of the top-level CMakeLists.txt, over every
# target defined by then.

option(DEKOR_PCH "Precompile the Qt, standard and GoogleTest headers (CI builds)" OFF)
# The linker the compiler calls (-fuse-ld=), e.g. lld, which links the sanitized test programs
# several times faster than the default one; empty for the compiler's own.
set(DEKOR_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: the compiler's default)")
if(DEKOR_LINKER)
  add_link_options(-fuse-ld=${DEKOR_LINKER})
endif()
set(DEKOR_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity source when DEKOR_UNITY_BUILD is on")

# Sources of the current folder compiled on their own in a unity build.
function(dekor_unity_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The names a source defines at the top level, by its unindented lines.
function(_dekor_top_level_names file out)
  set(_id "[A-Za-z_][A-Za-z_0-9]*")
  file(STRINGS ${file} _lines REGEX "^[A-Za-z]")
  set(_names)
  foreach(_l IN LISTS _lines)
    set(_n)
    if(_l MATCHES "^(static |inline )*(constexpr|const) [^=(]* (${_id}) *(\\[[A-Za-z_0-9 ]*\\])? *(=|{)")
      set(_n ${CMAKE_MATCH_3})
    elseif(_l MATCHES "^(struct|class|union|enum class|enum) (${_id})[^;]*$")
      set(_n ${CMAKE_MATCH_2})
    elseif(_l MATCHES "^using (${_id}) =")
      set(_n ${CMAKE_MATCH_1})
    elseif(NOT _l MATCHES ";[ ]*$" AND _l MATCHES "^[A-Za-z_][A-Za-z_0-9:<>,*& ]* [*&]*(${_id})\\(")
      set(_n ${CMAKE_MATCH_1})
      if(_n MATCHES "^(if|for|while|switch|return|sizeof|decltype|operator|main)$")
        set(_n)
      endif()
    endif()
    if(_n)
      list(APPEND _names ${_n})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  set(${out} ${_names} PARENT_SCOPE)
endfunction()

# Keeps apart the sources of a target that define a top-level name an earlier source defines.
function(_dekor_unity_keep_clashes_apart target)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_taken)
  foreach(_s IN LISTS _sources)
    if(NOT _s MATCHES "\\.(cpp|cc|cxx)$" OR _s MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${_s}")
      set(_s "${_dir}/${_s}")
    endif()
    if(NOT EXISTS "${_s}")
      continue()
    endif()
    _dekor_top_level_names(${_s} _names)
    set(_clash FALSE)
    foreach(_n IN LISTS _names)
      if(_n IN_LIST _taken)
        set(_clash TRUE)
        break()
      endif()
    endforeach()
    if(_clash)
      set_source_files_properties(${_s} DIRECTORY ${_dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      list(APPEND _taken ${_names})
    endif()
  endforeach()
endfunction()

# Every target defined in a folder and its subfolders.
function(_dekor_targets_under dir out)
  get_property(_t DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_s IN LISTS _subdirs)
    _dekor_targets_under(${_s} _more)
    list(APPEND _t ${_more})
  endforeach()
  set(${out} ${_t} PARENT_SCOPE)
endfunction()

# Whether a target reaches `wanted` (a target name) through its link libraries, directly or not.
function(_dekor_reaches target wanted out)
  set(_seen)
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(_t STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(_alias ${_t} ALIASED_TARGET)
    if(_alias)
      set(_t ${_alias})
      if(_t STREQUAL wanted)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
    get_target_property(_type ${_t} TYPE)
    set(_links)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_l ${_t} LINK_LIBRARIES)
      if(_l)
        list(APPEND _links ${_l})
      endif()
    endif()
    get_target_property(_il ${_t} INTERFACE_LINK_LIBRARIES)
    if(_il)
      list(APPEND _links ${_il})
    endif()
    foreach(_d IN LISTS _links)
      if(_d MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(_d ${CMAKE_MATCH_1})
      endif()
      if(NOT _d MATCHES "^\\$<" AND NOT _d MATCHES "^-")
        if(TARGET Qt6::${_d})
          set(_d Qt6::${_d})
        endif()
        list(APPEND _todo ${_d})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The target holding one precompiled header set, made when first asked for.
function(_dekor_pch_target kind out)
  set(_name dekor_pch_${kind})
  set(${out} ${_name} PARENT_SCOPE)
  if(TARGET ${_name})
    return()
  endif()
  set(_std <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <limits> <map>
           <memory> <optional> <string> <utility> <vector>)
  set(_core <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
            <QMetaType> <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QTimer>
            <QVariant>)
  set(_gui <QApplication> <QFont> <QHeaderView> <QLabel> <QLineEdit> <QMainWindow> <QPainter> <QPalette>
           <QPixmap> <QPushButton> <QTableView> <QTreeWidget> <QWidget>)
  set(_headers ${_std} ${_core})
  set(_libs Qt6::Core)
  if(kind MATCHES "gui")
    list(APPEND _headers ${_gui})
    list(APPEND _libs Qt6::Widgets)
  endif()
  if(kind MATCHES "test")
    list(APPEND _headers <gtest/gtest.h>)
    list(APPEND _libs GTest::gtest)
  endif()
  set(_src ${CMAKE_BINARY_DIR}/dekor_pch/${_name}.cpp)
  file(CONFIGURE OUTPUT ${_src} CONTENT "// The precompiled headers of ${_name}.\n")
  add_library(${_name} STATIC ${_src})
  target_link_libraries(${_name} PRIVATE ${_libs})
  target_precompile_headers(${_name} PRIVATE ${_headers})
  dekor_warnings(${_name})
endfunction()

# Applies the switches to every C++ library and executable of the tree.
function(dekor_speed_up_build)
  if(NOT DEKOR_UNITY_BUILD AND NOT DEKOR_PCH)
    return()
  endif()
  _dekor_targets_under(${CMAKE_SOURCE_DIR} _targets)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR _t MATCHES "^dekor_pch_")
      continue()
    endif()
    if(DEKOR_UNITY_BUILD)
      set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DEKOR_UNITY_BATCH_SIZE})
      # The sources are included by the unity source, so GCC takes each for a header and warns of
      # every class of theirs that derives from one in an anonymous namespace (a test fixture).
      target_compile_options(${_t} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
      _dekor_unity_keep_clashes_apart(${_t})
    endif()
    # Every header set holds QtCore: a program without Qt (a test's stand-in) compiles as it is.
    _dekor_reaches(${_t} Qt6::Core _qt)
    if(DEKOR_PCH AND _qt)
      get_target_property(_kind ${_t} DEKOR_KIND)
      set(_pch core)
      if(NOT _kind STREQUAL "CORE")
        _dekor_reaches(${_t} Qt6::Widgets _gui)
        if(_gui)
          set(_pch gui)
        endif()
      endif()
      _dekor_reaches(${_t} GTest::gtest _gtest)
      if(_gtest)
        set(_pch ${_pch}_test)
      endif()
      _dekor_pch_target(${_pch} _from)
      target_precompile_headers(${_t} REUSE_FROM ${_from})
    endif()
  endforeach()
endfunction()
