// The sample service's sample_routes, built into this area's tests so the client runs against what the
// service really serves.
#include "../../tools/sample-service/sample_routes.cpp"
