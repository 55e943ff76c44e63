#pragma once

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

// OpenSSL's libcrypto, opened at its first use rather than linked: loading and relocating it
// is a few milliseconds of every start, and most starts need it only once a secret is read or
// written (a protected preference, the adult PIN, a payment's encryption), after the first frame.
// The headers give the functions' types; the library gives their addresses.
namespace LibCrypto {

#define TAVLION_LIBCRYPTO_FUNCTIONS(X)                                                                   \
    X(CRYPTO_memcmp)                                                                                    \
    X(ERR_clear_error)                                                                                  \
    X(EVP_CIPHER_CTX_ctrl)                                                                              \
    X(EVP_CIPHER_CTX_free)                                                                              \
    X(EVP_CIPHER_CTX_new)                                                                               \
    X(EVP_DecryptFinal_ex)                                                                              \
    X(EVP_DecryptInit_ex)                                                                               \
    X(EVP_DecryptUpdate)                                                                                \
    X(EVP_EncryptFinal_ex)                                                                              \
    X(EVP_EncryptInit_ex)                                                                               \
    X(EVP_EncryptUpdate)                                                                                \
    X(EVP_PKEY_CTX_ctrl_str)                                                                            \
    X(EVP_PKEY_CTX_free)                                                                                \
    X(EVP_PKEY_CTX_new)                                                                                 \
    X(EVP_PKEY_CTX_set_rsa_padding)                                                                     \
    X(EVP_PKEY_decrypt)                                                                                 \
    X(EVP_PKEY_decrypt_init)                                                                            \
    X(EVP_PKEY_encrypt)                                                                                 \
    X(EVP_PKEY_encrypt_init)                                                                            \
    X(EVP_PKEY_free)                                                                                    \
    X(EVP_PKEY_get_base_id)                                                                             \
    X(EVP_PKEY_get_size)                                                                                \
    X(EVP_aes_256_cbc)                                                                                  \
    X(EVP_aes_256_gcm)                                                                                  \
    X(EVP_sha256)                                                                                       \
    X(OPENSSL_cleanse)                                                                                  \
    X(PKCS5_PBKDF2_HMAC)                                                                                \
    X(RAND_bytes)                                                                                       \
    X(d2i_AutoPrivateKey)                                                                               \
    X(d2i_PUBKEY)

struct Functions
{
#define TAVLION_LIBCRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    TAVLION_LIBCRYPTO_FUNCTIONS(TAVLION_LIBCRYPTO_MEMBER)
#undef TAVLION_LIBCRYPTO_MEMBER
};

// The library's functions, every one resolved; opens the library on the first call (from any
// thread). Null when it cannot be opened or lacks one of them: the reason is logged once, and
// each caller fails its operation as it does when the library itself reports a failure.
const Functions *functions();

} // namespace LibCrypto
