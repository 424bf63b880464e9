// The web's service adapters: the remote configuration fetched from a same-origin address,
// and the analytics events readable through the page hook.
#pragma once

// Names the remote configuration source before the services are installed: the stored
// setting "RemoteConfigFile" as an address on this page's own origin (none: no source).
void ConfigureWebServices();
