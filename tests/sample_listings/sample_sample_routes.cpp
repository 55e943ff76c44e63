// The sample service's sample_routes, built into this area's tests so the listings page over the
// data the service really serves.
#include "../../tools/sample-service/sample_routes.cpp"
