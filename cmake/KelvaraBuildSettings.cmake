# Values a vendor sets at build time. The generated header serves the C++ code, the JSON
# file the simulated device and the test scripts, so both sides always agree.
set(KELVARA_ORGANIZATION_NAME "Morvane" CACHE STRING "Organisation (company) name")
set(KELVARA_ORGANIZATION_DOMAIN "morvane.org" CACHE STRING "Organisation web domain")
set(KELVARA_DEVICE_VENDOR "Morvane" CACHE STRING
    "Vendor name that device identification replies must carry")
set(KELVARA_BOOTLOADER_GUARD "0x4B4C5652" CACHE STRING
    "32-bit guard value of the go-to-bootloader and go-to-application command")
set(KELVARA_NFC_DOMAIN "morvane.org" CACHE STRING
    "Domain that NFC external-type records must name")
string(TIMESTAMP KELVARA_BUILD_YEAR "%Y")
set(KELVARA_COPYRIGHT_YEAR "${KELVARA_BUILD_YEAR}" CACHE STRING
    "Year of the copyright line in the about dialog")

if(NOT KELVARA_BOOTLOADER_GUARD MATCHES "^0[xX][0-9a-fA-F]+$|^[0-9]+$")
  message(FATAL_ERROR "KELVARA_BOOTLOADER_GUARD must be a number, got '${KELVARA_BOOTLOADER_GUARD}'")
endif()
math(EXPR KELVARA_BOOTLOADER_GUARD_DEC "${KELVARA_BOOTLOADER_GUARD}")
if(KELVARA_BOOTLOADER_GUARD_DEC LESS 0 OR KELVARA_BOOTLOADER_GUARD_DEC GREATER 4294967295)
  message(FATAL_ERROR "KELVARA_BOOTLOADER_GUARD must fit into 32 bits")
endif()

set(KELVARA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/buildsettings.h.in ${KELVARA_GENERATED_DIR}/buildsettings.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/buildsettings.json.in ${CMAKE_BINARY_DIR}/buildsettings.json @ONLY)
