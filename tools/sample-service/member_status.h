#pragma once

#include "fake_api_server.h"

#include <functional>

// What the title routes need to know of the signed-in member. The account routes keep the
// members and install the lookup; without them (as when the title routes run alone) every
// member counts as premium.
namespace SampleMembers {

using PremiumExpired = std::function<bool(const RecordedRequest &)>;

inline PremiumExpired &premiumExpiredLookup()
{
    static PremiumExpired lookup;
    return lookup;
}

// True when the request's member has no running premium (a new registration, say).
inline bool premiumExpired(const RecordedRequest &request)
{
    const PremiumExpired &lookup = premiumExpiredLookup();
    return lookup ? lookup(request) : false;
}

} // namespace SampleMembers
