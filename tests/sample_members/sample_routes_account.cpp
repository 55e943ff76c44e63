// The sample service's routes_account, built into this area's tests so the client runs against what the
// service really serves.
#include "../../tools/sample-service/routes_account.cpp"
