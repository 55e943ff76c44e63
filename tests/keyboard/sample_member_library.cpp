// The sample service's member_library, built into this area's tests so the stores run against the data
// the service really serves.
#include "../../tools/sample-service/member_library.cpp"
