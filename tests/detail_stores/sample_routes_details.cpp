// The sample service's routes_details, built into this area's tests so the stores run against the data
// the service really serves.
#include "../../tools/sample-service/routes_details.cpp"
