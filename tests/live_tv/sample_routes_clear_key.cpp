// The sample service's routes_clear_key, built into this area's tests so the clear-key channel plays the
// answer and the clip the service really serves.
#include "../../tools/sample-service/routes_clear_key.cpp"
