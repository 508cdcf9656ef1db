-- @IDNum VARCHAR(15)
-- @Category VARCHAR(1)
-- A stay's actual charges of one PhilHealth benefit category as fn_PHICActualCharges works them
-- (NULL when the stay has no charge of it).
SELECT Amount FROM fn_PHICActualCharges(?1) WHERE Category = ?2
