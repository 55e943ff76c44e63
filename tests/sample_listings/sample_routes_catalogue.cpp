// The sample service's routes_catalogue, built into this area's tests so the listings page over the
// data the service really serves.
#include "../../tools/sample-service/routes_catalogue.cpp"
