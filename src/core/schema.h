#pragma once
#include "safekeeping/file_shape.h"

#include <QString>

class Connection;

// The tables of Data.dx. The program itself never creates or alters them;
// the provisioning tool and the tests do.
namespace schema {

inline constexpr int userVersion = 4;

// The whole DDL script: tables, type checks, indexes and the version mark.
QString ddl();

// Runs the script in one transaction on an empty database.
void create(Connection &connection);

// What a file must hold for the program to use it: the tables of the
// first version, under a version this program knows.
FileShape fileShape();

// Brings a file made by an earlier version to this one, in one
// transaction; true when it changed anything. Rows are never touched.
bool upgrade(Connection &connection);

} // namespace schema
