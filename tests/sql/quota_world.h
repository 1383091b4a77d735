#pragma once

#include "test_database.h"

#include <string>

// A small world of the tests' own, beside the demo data (whose codes it never uses):
//
//   companies 901 (mode 'P') and 902; sectors 9001 and 9002; regions 90001 and 90002
//   (company 901, sector 9001), 90003 (901, sector 9002) and 90004 (902, sector 9001);
//   products 90001 (net weight 2.5), 90002 (no net weight) and 90003, all active finished
//   products of line 9001.
//
//   Orders delivered on kQuotaDate: company 901 open orders of product 90001 for 10 units
//   in region 90001, 5 in 90002 and 7 in 90003, and 4 units of 90002 in region 90001; an
//   invoiced (100) and a cancelled (200) order of 90001 in region 90001. Also an open
//   order of 90001 for 1000 units the day after, and one for 3000 units of company 902.
//
//   The demo logins may work with company 901, not with 902; their rights and regions are the
//   demo data's (demo_gerente sees every region, demo_vendedor none of these).
namespace sqltest {

inline constexpr const char* kQuotaDate = "2030-01-15";

void buildQuotaWorld(const testsupport::PgConnection& admin);

// A connection as the library makes it: the login, then SET ROLE vorta_user.
testsupport::PgConnection librarySession(const testsupport::TestDatabase& db, const std::string& login);

} // namespace sqltest
