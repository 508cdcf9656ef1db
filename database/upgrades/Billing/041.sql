-- Placeholder for the upgrade of this number made beside this one; the merge puts it in its place.
SELECT 1;
