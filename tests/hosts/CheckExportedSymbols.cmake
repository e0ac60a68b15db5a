# Reads the dynamic symbols a built plug-in binary defines: only its format's entry points may be
# exported, besides the weak copies of the C++ standard library's templates that every binary
# carries. A symbol of ours that is exported can bind to another binary's copy in a host that
# loads several plug-ins (or both formats of this one), and a unique symbol (STB_GNU_UNIQUE) is
# bound once for the whole process, whatever the loader was asked: either makes one binary run
# on the other's objects.
#   cmake -Dbinary=<shared object or program> -Dentry_points=<name,name...> -P CheckExportedSymbols.cmake

cmake_minimum_required(VERSION 3.22)

string(REPLACE "," ";" entry_points "${entry_points}")

find_program(nm_program NAMES nm)
if(NOT nm_program)
    message(FATAL_ERROR "nm not found (Debian package binutils)")
endif()

execute_process(
    COMMAND ${nm_program} --dynamic --defined-only "${binary}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm could not read ${binary}: ${errors}")
endif()

# The standard library's own namespaces, its type information and vtables included.
set(standard_library_symbol "^_Z(N|NK|T[ISV]|TIN|TSN|TVN|GVZN)?(St|NSt|9__gnu_cxx|10__cxxabiv1)")
# A sanitizer's runtime exports its own variables from a program built with it.
set(sanitizer_symbol "^__(asan|ubsan|tsan|lsan|sanitizer)_")

string(REPLACE "\n" ";" lines "${output}")
set(entry_points_found "")
set(unexpected "")
set(unique "")
set(count 0)

foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.+)$")
        continue()
    endif()

    set(type "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    math(EXPR count "${count} + 1")

    if(type STREQUAL "u")
        list(APPEND unique "${name}")
    elseif(name IN_LIST entry_points)
        list(APPEND entry_points_found "${name}")
    elseif(NOT (type MATCHES "^[WVwv]$" AND name MATCHES "${standard_library_symbol}") AND NOT name MATCHES "${sanitizer_symbol}")
        list(APPEND unexpected "${type} ${name}")
    endif()
endforeach()

message("${binary}: ${count} dynamic symbols defined")

set(failed FALSE)

foreach(entry_point IN LISTS entry_points)
    if(NOT entry_point IN_LIST entry_points_found)
        message("missing entry point: ${entry_point}")
        set(failed TRUE)
    endif()
endforeach()

list(LENGTH unique unique_count)
if(unique_count GREATER 0)
    list(JOIN unique "\n    " listed)
    message("${unique_count} unique symbols:\n    ${listed}")
    set(failed TRUE)
endif()

list(LENGTH unexpected unexpected_count)
if(unexpected_count GREATER 0)
    list(SUBLIST unexpected 0 40 shown)
    list(JOIN shown "\n    " listed)
    message("${unexpected_count} exported symbols that are no entry point of the format (the first 40):\n    ${listed}")
    set(failed TRUE)
endif()

if(failed)
    message(FATAL_ERROR "${binary} exports more than its format's entry points")
endif()
