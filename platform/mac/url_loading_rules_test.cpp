// URL loading on macOS reports its failures in the HTTP ports' terms: the right kind with the
// address and host, no request to an unusable address, no redirect from https to anything else,
// and the time limit that really ran out.
#include "platform/mac/url_loading_rules.h"

#include <gtest/gtest.h>

namespace ornav::mac_platform {
namespace {

using Code = HttpError::Code;

TEST(HttpErrorCodeForUrlError, EachFoundationErrorHasItsKind) {
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kCancelled, true), Code::cancelled);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kBadURL, true), Code::badUrl);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kUnsupportedURL, false),
            Code::unsupportedScheme);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kCannotFindHost, true), Code::cannotFindHost);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kDNSLookupFailed, true), Code::cannotFindHost);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kCannotConnectToHost, true),
            Code::cannotConnect);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kNotConnectedToInternet, true),
            Code::cannotConnect);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kTimedOut, true), Code::timedOut);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kNetworkConnectionLost, true),
            Code::connectionLost);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kHTTPTooManyRedirects, true),
            Code::tooManyRedirects);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kDataLengthExceedsMaximum, true),
            Code::responseTooLarge);
  EXPECT_EQ(httpErrorCodeForUrlError(UrlErrorCode::kCannotWriteToFile, true), Code::fileError);
  EXPECT_EQ(httpErrorCodeForUrlError(-1, true), Code::other);
}

TEST(HttpErrorCodeForUrlError, EveryCertificateProblemIsASecureConnectionFailure) {
  for (long code = UrlErrorCode::kClientCertificateRequired;
       code <= UrlErrorCode::kSecureConnectionFailed; ++code) {
    EXPECT_EQ(httpErrorCodeForUrlError(code, true), Code::secureConnectionFailed) << code;
  }
}

TEST(HttpErrorCodeForUrlError, PlainHttpRefusedBySystemIsAnInsecureRedirectOnlyForHttps) {
  const long ats = UrlErrorCode::kAppTransportSecurityRequiresSecureConnection;
  EXPECT_EQ(httpErrorCodeForUrlError(ats, true), Code::insecureRedirect);
  EXPECT_EQ(httpErrorCodeForUrlError(ats, false), Code::other);
}

TEST(UrlHost, HostWithThePortTheAddressNames) {
  EXPECT_EQ(urlHost("https://ime.example.org/api/x?y=1"), "ime.example.org");
  EXPECT_EQ(urlHost("http://127.0.0.1:8080/crash"), "127.0.0.1:8080");
  EXPECT_EQ(urlHost("https://user:secret@example.org:8443#f"), "example.org:8443");
  EXPECT_EQ(urlHost("http://[::1]:9000/"), "[::1]:9000");
  EXPECT_EQ(urlHost("http://example.org:/"), "example.org");
  EXPECT_EQ(urlHost("mailto:someone@example.org"), "");
  EXPECT_EQ(urlHost("no address"), "");
}

TEST(MakeHttpError, CarriesAddressHostAndDetail) {
  const HttpError error = makeHttpError(Code::cannotConnect, "https://h.example:444/p", "refused");
  EXPECT_EQ(error, (HttpError{.code = Code::cannotConnect,
                              .url = "https://h.example:444/p",
                              .host = "h.example:444",
                              .detail = "refused"}));
}

TEST(CheckRequestUrl, OnlyHttpAndHttpsAddressesWithAHostAreRequested) {
  EXPECT_EQ(checkRequestUrl("https://ime.example.org/api"), std::nullopt);
  EXPECT_EQ(checkRequestUrl("HTTP://ime.example.org"), std::nullopt);
  EXPECT_EQ(checkRequestUrl("")->code, Code::badUrl);
  EXPECT_EQ(checkRequestUrl("https://exa mple.org/")->code, Code::badUrl);
  EXPECT_EQ(checkRequestUrl("example.org/path")->code, Code::badUrl);
  EXPECT_EQ(checkRequestUrl("https:///path")->code, Code::badUrl);
  EXPECT_EQ(checkRequestUrl("https://:80/")->code, Code::badUrl);
  const auto ftp = checkRequestUrl("ftp://files.example.org/x");
  ASSERT_TRUE(ftp);
  EXPECT_EQ(ftp->code, Code::unsupportedScheme);
  EXPECT_EQ(ftp->host, "files.example.org");
  EXPECT_EQ(ftp->url, "ftp://files.example.org/x");
}

TEST(RefusesRedirect, AnHttpsRequestFollowsOnlyHttps) {
  EXPECT_TRUE(refusesRedirect("https://a.example/pkg", "http://a.example/pkg"));
  EXPECT_TRUE(refusesRedirect("HTTPS://a.example/pkg", "ftp://a.example/pkg"));
  EXPECT_FALSE(refusesRedirect("https://a.example/pkg", "https://cdn.example/pkg"));
  EXPECT_FALSE(refusesRedirect("https://a.example/pkg", "HTTPS://cdn.example/pkg"));
  EXPECT_FALSE(refusesRedirect("http://a.example/pkg", "http://b.example/pkg"));
  EXPECT_FALSE(refusesRedirect("http://a.example/pkg", "https://b.example/pkg"));
}

TEST(ExceedsLimit, OnlyBytesPastAKnownLimit) {
  EXPECT_FALSE(exceedsLimit(16, 16));
  EXPECT_TRUE(exceedsLimit(16, 17));
  EXPECT_TRUE(exceedsLimit(0, 1));
  EXPECT_FALSE(exceedsLimit(-1, INT64_MAX));
  EXPECT_FALSE(exceedsLimit(16, -1));  // the server announced no length
}

TEST(TimedOutSeconds, TheLimitThatRanOut) {
  EXPECT_EQ(timedOutSeconds(60, std::nullopt, 5000), 60);
  EXPECT_EQ(timedOutSeconds(60, 3600, 59.9), 60);
  EXPECT_EQ(timedOutSeconds(60, 3600, 3599.96), 3600);
  EXPECT_EQ(timedOutSeconds(60, 3600, 3601), 3600);
}

}  // namespace
}  // namespace ornav::mac_platform
