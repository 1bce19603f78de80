// The service's login domain: an account name is sent to the master server
// with this suffix, and a typed name may not already hold it.
#pragma once

constexpr char kLoginDomainSuffix[] = "@zorv";
