// The sample service's routes_details, built into this area's tests so the client runs against what the
// service really serves.
#include "../../tools/sample-service/routes_details.cpp"
