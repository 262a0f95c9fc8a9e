/*
 * Registers the BBS log document for creation by runtime class.
 */
#include "store/BBSDoc.h"

IMPLEMENT_DYNCREATE(CBBSDoc, CBulDoc)
