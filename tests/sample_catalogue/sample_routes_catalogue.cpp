// The sample service's routes_catalogue, built into this area's tests so the stores run against the data
// the service really serves.
#include "../../tools/sample-service/routes_catalogue.cpp"
