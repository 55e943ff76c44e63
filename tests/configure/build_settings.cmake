# Runs the build settings (cmake/AppConfig.cmake) in scratch projects, as a packager would:
# keys given as PEM text, as a file and as one-line Base64 survive re-configures whole, and a
# setting that cannot work is refused at configure time with a message naming it.
# Usage: cmake -DREPO=<source folder> -DWORK=<scratch folder> -P build_settings.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)
macro(fail text)
  message(SEND_ERROR "FAIL: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src" "${WORK}/keys")
file(WRITE "${WORK}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.25)\nproject(settings_check NONE)\ninclude(\"${REPO}/cmake/AppConfig.cmake\")\n")

find_program(OPENSSL openssl REQUIRED)
function(run_openssl)
  execute_process(COMMAND ${OPENSSL} ${ARGN} WORKING_DIRECTORY "${WORK}/keys" RESULT_VARIABLE rc
                  OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "openssl ${ARGN} failed: ${err}")
  endif()
endfunction()
run_openssl(genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out app_private.pem)
run_openssl(genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out server_private.pem)
run_openssl(pkey -in server_private.pem -pubout -out server_public.pem)
run_openssl(req -x509 -newkey rsa:2048 -nodes -keyout tls.key -out tls.crt -days 30 -subj "/CN=api.example.com")
run_openssl(rand -base64 -out aes.key 32)

file(READ "${WORK}/keys/app_private.pem" private_pem)
file(READ "${WORK}/keys/aes.key" aes_key)
string(STRIP "${aes_key}" aes_key)
# The bodies the generated source must hold, whole.
function(body_of out file)
  file(READ "${file}" text)
  string(REGEX REPLACE "-----[^\n]*-----" "" text "${text}")
  string(REGEX REPLACE "[ \t\r\n]" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
body_of(private_body "${WORK}/keys/app_private.pem")
body_of(public_body "${WORK}/keys/server_public.pem")

set(valid
  -DTAVLION_API_HOST=api.example.com
  -DTAVLION_HOSTED_BACKEND_URL=https://hosted.example.com
  -DTAVLION_HOSTED_BACKEND_ANON_KEY=anon-key-123
  -DTAVLION_CRASH_ENDPOINT=https://abc123@crash.example.com/7
  -DTAVLION_RSA_PRIVATE_KEY=${WORK}/keys/app_private.pem
  -DTAVLION_RSA_PUBLIC_KEY=${WORK}/keys/server_public.pem
  -DTAVLION_AES_KEY=${aes_key}
  -DTAVLION_AES_IV=0123456789abcdef
  -DTAVLION_KEY_SUFFIX=abc123
  -DTAVLION_ADULT_PIN=1234
  -DTAVLION_DOWNLOADS_PAGE=https://example.com/downloads
  -DTAVLION_WEBSITE_HOST=example.com
  -DTAVLION_WEBSITE_URL=https://example.com
  -DTAVLION_TELEGRAM_CHANNEL_URL=https://example.com/channel
  -DTAVLION_PINNED_CERT=${WORK}/keys/tls.crt)

# Configures scratch build `name`; sets <name>_rc, <name>_out and <name>_source (the generated
# settings, when there are any).
function(configure name)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}/src" -B "${WORK}/${name}" ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${name}_rc ${rc} PARENT_SCOPE)
  # CMake wraps long messages: compare with the blanks folded.
  string(REGEX REPLACE "[ \t\n]+" " " out "${out}${err}")
  set(${name}_out "${out}" PARENT_SCOPE)
  set(source "")
  if(EXISTS "${WORK}/${name}/generated/app_config_defaults.cpp")
    file(READ "${WORK}/${name}/generated/app_config_defaults.cpp" source)
  endif()
  set(${name}_source "${source}" PARENT_SCOPE)
endfunction()

function(expect_setting name field value)
  string(FIND "${${name}_source}" "c.${field} = QStringLiteral(R\"tavcfg(${value})tavcfg\");" at)
  if(at EQUAL -1)
    fail("${name}: ${field} is not the whole value")
  endif()
endfunction()

# --- A multi-line PEM key survives two re-configures --------------------------------------------
set(pem_args ${valid})
list(FILTER pem_args EXCLUDE REGEX "^-DTAVLION_RSA_PRIVATE_KEY=")
configure(pem ${pem_args} "-DTAVLION_RSA_PRIVATE_KEY=${private_pem}")
if(NOT pem_rc EQUAL 0)
  fail("PEM text refused:\n${pem_out}")
endif()
expect_setting(pem rsaPrivateKey "${private_body}")
expect_setting(pem rsaPublicKey "${public_body}")
# The adult PIN reaches the source only as its hash: a changed PIN changes the hash, and the
# digits themselves are nowhere in it.
function(pin_hash_of out name)
  string(REGEX MATCH "adultPinHash = QByteArrayLiteral\\(\"([0-9a-f]*)\"\\)" match "${${name}_source}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
pin_hash_of(first_pin_hash pem)
foreach(round 1 2)
  if(round EQUAL 2)
    configure(pem -DTAVLION_ADULT_PIN=4321)
    pin_hash_of(second_pin_hash pem)
    if(first_pin_hash STREQUAL "" OR second_pin_hash STREQUAL "" OR first_pin_hash STREQUAL second_pin_hash)
      fail("pem: a changed adult PIN did not change its hash ('${first_pin_hash}', '${second_pin_hash}')")
    endif()
    # As a value of its own: the generated keys, salt and hash are random hex and Base64, in which
    # the four digits turn up now and then (about one configure in twenty).
    string(REGEX MATCH "(^|[^0-9A-Za-z+/=])4321([^0-9A-Za-z+/=]|$)" clear_pin "${pem_source}")
    if(NOT clear_pin STREQUAL "")
      fail("pem: the adult PIN is in the generated source in clear")
    endif()
  else()
    configure(pem)
  endif()
  if(NOT pem_rc EQUAL 0)
    fail("re-configure ${round} failed:\n${pem_out}")
  endif()
  expect_setting(pem rsaPrivateKey "${private_body}")
endforeach()
string(FIND "${pem_out}" "newline" at)
if(NOT at EQUAL -1)
  fail("CMake still truncates a multi-line value:\n${pem_out}")
endif()
file(STRINGS "${WORK}/pem/CMakeCache.txt" cached REGEX "^TAVLION_RSA_PRIVATE_KEY:")
if(NOT cached MATCHES "settings/rsa_private_key.pem$")
  fail("the cache does not name the kept key file: ${cached}")
endif()
string(FIND "${pem_source}" "c.apiHost = QStringLiteral(R\"tavcfg(api.example.com)tavcfg\");" at)
if(at EQUAL -1)
  fail("the API host is not api.example.com")
endif()

# --- One-line Base64 -----------------------------------------------------------------------------
set(b64_args ${valid})
list(FILTER b64_args EXCLUDE REGEX "^-DTAVLION_RSA_PUBLIC_KEY=")
configure(b64 ${b64_args} "-DTAVLION_RSA_PUBLIC_KEY=${public_body}")
if(NOT b64_rc EQUAL 0)
  fail("one-line Base64 refused:\n${b64_out}")
endif()
expect_setting(b64 rsaPublicKey "${public_body}")
configure(b64)
expect_setting(b64 rsaPublicKey "${public_body}")

# --- Settings that cannot work are refused, naming the setting ------------------------------------
set(bad_rows
  "API_HOST|https://api.example.com|TAVLION_API_HOST must be a host name"
  "API_HOST|api.example.com/api|TAVLION_API_HOST must be a host name"
  "HOSTED_BACKEND_URL|http://hosted.example.com|TAVLION_HOSTED_BACKEND_URL must be an https:// address"
  "CRASH_ENDPOINT|https://crash.example.com/7|TAVLION_CRASH_ENDPOINT must have the form"
  "RSA_PRIVATE_KEY|bm90IGEga2V5IGF0IGFsbA==|TAVLION_RSA_PRIVATE_KEY: OpenSSL cannot load it"
  "RSA_PRIVATE_KEY|${WORK}/keys/missing.pem|TAVLION_RSA_PRIVATE_KEY: no key file"
  "RSA_PUBLIC_KEY|${WORK}/keys/app_private.pem|TAVLION_RSA_PUBLIC_KEY: OpenSSL cannot load it"
  "AES_KEY|c2hvcnQ=|TAVLION_AES_KEY must be 32 bytes"
  "AES_IV|0123456789|TAVLION_AES_IV must be 16 characters"
  "KEY_SUFFIX||TAVLION_KEY_SUFFIX must be set"
  "ADULT_PIN|12a4|TAVLION_ADULT_PIN must be 4 digits"
  "WEBSITE_HOST|https://example.com|TAVLION_WEBSITE_HOST must be a host name"
  "PINNED_CERT|${WORK}/keys/server_public.pem|TAVLION_PINNED_CERT is not a PEM certificate")
set(index 0)
foreach(row IN LISTS bad_rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 setting)
  list(GET fields 1 value)
  list(GET fields 2 message)
  math(EXPR index "${index} + 1")
  set(args ${valid})
  list(FILTER args EXCLUDE REGEX "^-DTAVLION_${setting}=")
  configure(bad${index} ${args} "-DTAVLION_${setting}=${value}")
  if(bad${index}_rc EQUAL 0)
    fail("TAVLION_${setting}=${value} was accepted")
  else()
    string(FIND "${bad${index}_out}" "${message}" at)
    if(at EQUAL -1)
      fail("TAVLION_${setting}=${value}: expected \"${message}\" in:\n${bad${index}_out}")
    endif()
  endif()
endforeach()

# The development build's sample port is a setting too, checked like the others.
configure(port -DTAVLION_SAMPLE_PORT=99999)
string(FIND "${port_out}" "TAVLION_SAMPLE_PORT must be a port number" at)
if(port_rc EQUAL 0 OR at EQUAL -1)
  fail("TAVLION_SAMPLE_PORT=99999 was not refused:\n${port_out}")
endif()
configure(port -DTAVLION_SAMPLE_PORT=9121)
expect_setting(port apiHost "127.0.0.1:9121")

file(REMOVE_RECURSE "${WORK}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} build-setting checks failed")
endif()
message(STATUS "build settings: every check passed")
