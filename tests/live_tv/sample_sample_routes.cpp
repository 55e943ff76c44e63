// The sample service's sample_routes, built into this area's tests so the clear-key channel plays the
// answer and the clip the service really serves.
#include "../../tools/sample-service/sample_routes.cpp"
