// The network client's functions that the program calls, each a call into the library, which is opened at the first.
// Most runs reach no server but the one inside the game.

#include <curl/curl.h>

#include <cstdarg>

#include "base/LateLibrary.h"

namespace {

vorlane::LateLibrary& Curl() {
    static vorlane::LateLibrary library("libcurl.so.4");
    return library;
}

}  // namespace

// The library declares its two calls of a variable argument with an enumeration last among the fixed ones, which
// va_start is warned of; the value that follows is read from where the calling convention puts it all the same.
#pragma clang diagnostic ignored "-Wvarargs"

extern "C" {

const char* curl_easy_strerror(CURLcode code) {
    LATE_FUNCTION(Curl(), curl_easy_strerror);
    return real(code);
}

void curl_free(void* p) {
    LATE_FUNCTION(Curl(), curl_free);
    real(p);
}

CURLcode curl_global_init(long flags) {
    LATE_FUNCTION(Curl(), curl_global_init);
    return real(flags);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* data) {
    LATE_FUNCTION(Curl(), curl_slist_append);
    return real(list, data);
}

void curl_slist_free_all(struct curl_slist* list) {
    LATE_FUNCTION(Curl(), curl_slist_free_all);
    real(list);
}

void curl_easy_cleanup(CURL* curl) {
    LATE_FUNCTION(Curl(), curl_easy_cleanup);
    real(curl);
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    // It takes one pointer, where the answer goes.
    std::va_list values;
    va_start(values, info);
    void* value = va_arg(values, void*);
    va_end(values);
    LATE_FUNCTION(Curl(), curl_easy_getinfo);
    return real(curl, info, value);
}

CURL* curl_easy_init() {
    LATE_FUNCTION(Curl(), curl_easy_init);
    return real();
}

CURLcode curl_easy_perform(CURL* curl) {
    LATE_FUNCTION(Curl(), curl_easy_perform);
    return real(curl);
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    // Each of its options takes one value, which a register holds whatever its type.
    std::va_list values;
    va_start(values, option);
    void* value = va_arg(values, void*);
    va_end(values);
    LATE_FUNCTION(Curl(), curl_easy_setopt);
    return real(curl, option, value);
}

CURLU* curl_url() {
    LATE_FUNCTION(Curl(), curl_url);
    return real();
}

void curl_url_cleanup(CURLU* handle) {
    LATE_FUNCTION(Curl(), curl_url_cleanup);
    real(handle);
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags) {
    LATE_FUNCTION(Curl(), curl_url_get);
    return real(handle, what, part, flags);
}

CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags) {
    LATE_FUNCTION(Curl(), curl_url_set);
    return real(handle, what, part, flags);
}

}  // extern "C"
