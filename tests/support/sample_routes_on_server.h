#pragma once
// The sample service's own routes on a test's fake server, keyed with the test keys, so a test
// reads the same answers a member of the sample service gets.
#include "fake_api_server.h"
#include "test_keys.h"

#include "../../tools/sample-service/sample_routes.h"

#include <memory>

// The context must live as long as the routes answer.
inline std::unique_ptr<SampleContext> serveSampleRoutes(FakeApiServer &server, const QByteArray &serverKey)
{
    const TestKeys::KeySet &keys = TestKeys::keys();
    auto sample = std::make_unique<SampleContext>(SampleContext{server, server.origin(), keys.app.publicPem,
                                                                keys.server.privatePem, keys.aesKey, keys.aesIv,
                                                                keys.suffix, serverKey});
    for (const auto &routes : SampleRoutes::all())
        routes.second(*sample);
    return sample;
}
