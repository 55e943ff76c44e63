// The sample service's sample_routes, built into this area's tests so the search runs against the data
// the service really serves.
#include "../../tools/sample-service/sample_routes.cpp"
